// Each child's memory of the one-digit facts, kept in the record: folded from every answer as
// results are written (a sheet's as well as ふくしゅう's, in any form of the fact), the same
// after a restart, made again from what is left when a child's results are erased (no other
// child's touched), and built from the answers an older file already holds when it is brought
// up to date.
#include "learning/review.h"
#include "learning/try_rows.h"
#include "platform/store/sqlite/sqlite_schema.h"
#include "store/record_fixture.h"
#include "windows/windows.h"

#include <map>
#include <set>

using namespace recordtest;
using learning::FactMemory;
using learning::Verdict;
using learning::fsrs::Rating;
namespace review = learning::review;

namespace {

constexpr auto Settle = std::chrono::seconds(5);
constexpr const char* Monday = "2026-11-30 10:00:00";
constexpr const char* Tuesday = "2026-12-01 17:30:00";

std::map<std::string, FactMemory> byKey(const std::vector<FactMemory>& list) {
    std::map<std::string, FactMemory> out;
    for (const FactMemory& m : list)
        out[m.Key] = m;
    return out;
}

class RecordMemory : public RecordFixture {
protected:
    // たろう's 九九 sheet on Monday (7×8 wrong, then right as □×8=56; 2×3 right; 12×3, no
    // one-digit fact; 6×6 left blank), はなこ's sum the same day, and たろう's ふくしゅう on
    // Tuesday (7×8 in 1.2 s with 3 s as fast).
    void fill() {
        openRecord();
        store().addAt({.Window = "Form3",
                       .Name = "たろう",
                       .Problems = {{"7×8", "54", "56", Verdict::Wrong},
                                    {"2×3", "6", "6", Verdict::Right},
                                    {"12×3", "36", "36", Verdict::Right},
                                    {"□×8=56", "7", "7", Verdict::Right},
                                    {"6×6", "", "36", Verdict::Empty}}},
                      Monday);
        store().addAt(
            {.Window = "Form4", .Name = "はなこ", .Problems = {{"3+4", "7", "7", Verdict::Right}}},
            Monday);
        store().addAt({.Window = std::string(windows::Review),
                       .Name = "たろう",
                       .Problems = {{.Key = "7×8",
                                     .Typed = "56",
                                     .Answer = "56",
                                     .Mark = Verdict::Right,
                                     .Ms = 1200}},
                       .FastMs = 3000},
                      Tuesday);
        ASSERT_TRUE(store().flush(Settle));
    }
    // 7×8 as the window would have folded it: Again and Hard on Monday, Easy on Tuesday.
    static FactMemory expected78() {
        FactMemory m{.Key = "7×8"};
        review::remember(m, Rating::Again, review::dayOf(Monday));
        review::remember(m, Rating::Hard, review::dayOf(Monday));
        review::remember(m, Rating::Easy, review::dayOf(Tuesday));
        return m;
    }
    static void expectSame(const FactMemory& got, const FactMemory& want) {
        EXPECT_EQ(got.Answers, want.Answers) << want.Key;
        EXPECT_EQ(got.Lapses, want.Lapses) << want.Key;
        EXPECT_EQ(got.Last, want.Last) << want.Key;
        EXPECT_NEAR(got.Memory.Stability, want.Memory.Stability, 1e-9) << want.Key;
        EXPECT_NEAR(got.Memory.Difficulty, want.Memory.Difficulty, 1e-9) << want.Key;
        EXPECT_NEAR(got.LastDay, want.LastDay, 1e-9) << want.Key;
    }
};

TEST_F(RecordMemory, EveryAnswerFoldsIntoTheChildsMemoryOfItsFact) {
    fill();
    std::map<std::string, FactMemory> taro = byKey(store().memories("たろう"));
    // 7×8 and 2×3; 12×3 is no one-digit fact, and a box left blank is no try.
    ASSERT_EQ(taro.size(), 2u);
    std::set<std::string> tried;
    for (const learning::Fact& f : store().facts({.Window = "Form3"}, learning::Period::Everything))
        tried.insert(f.Key);
    EXPECT_EQ(tried, (std::set<std::string>{"7×8", "2×3", "12×3", "□×8=56"}));
    expectSame(taro["7×8"], expected78());
    EXPECT_EQ(taro["2×3"].Last, Rating::Hard); // right on a sheet: how fast is not known
    EXPECT_EQ(byKey(store().memories("はなこ")).count("3+4"), 1u);
    // The answer's time is kept with it; a sheet's answers have none.
    std::vector<int> ms;
    for (const learning::Try& t :
         store().problems({.Who = learning::Filter::Names::One, .Name = "たろう"}))
        ms.push_back(t.Of.Ms);
    EXPECT_EQ(ms, (std::vector<int>{-1, -1, -1, -1, -1, 1200}));

    // Read again by another program over the same file: the same.
    {
        store::Recorder again;
        again.open(folder());
        expectSame(byKey(again.memories("たろう"))["7×8"], expected78());
    }
    // Erasing Tuesday's session leaves what Monday's sheet said.
    store().erase({.Window = std::string(windows::Review)});
    taro = byKey(store().memories("たろう"));
    EXPECT_EQ(taro["7×8"].Answers, 2);
    EXPECT_EQ(taro["7×8"].Last, Rating::Hard);
}

// A child typed under two names, put together: her memories are those of all her answers,
// whichever name is asked; put apart, each name's own again.
TEST_F(RecordMemory, AChildPutTogetherFromTwoNamesHasOneMemory) {
    openRecord();
    const auto session = [](const char* name, int ms) {
        return learning::Result{
            .Window = std::string(windows::Review),
            .Name = name,
            .Problems =
                {{.Key = "7×8", .Typed = "56", .Answer = "56", .Mark = Verdict::Right, .Ms = ms}},
            .FastMs = 3000};
    };
    store().addAt(session("けん", 1000), Monday);
    store().addAt(session("ケン", 1100), Tuesday);
    ASSERT_TRUE(store().flush(Settle));
    EXPECT_FALSE(byKey(store().memories("ケン"))["7×8"].fluent());
    ASSERT_TRUE(store().putTogether("けん", "ケン"));
    for (const char* asked : {"ケン", "けん"}) {
        const FactMemory m = byKey(store().memories(asked))["7×8"];
        EXPECT_EQ(m.Answers, 2) << asked;
        EXPECT_TRUE(m.fluent()) << asked; // fast on Monday as けん and on Tuesday as ケン
    }
    ASSERT_TRUE(store().putApart("ケン"));
    EXPECT_EQ(byKey(store().memories("ケン"))["7×8"].Answers, 1);
}

TEST_F(RecordMemory, ErasingAChildsResultsLeavesEveryOtherChildsMemoryAsItWas) {
    fill();
    // はなこ's sheets stored out of their time order (the computer's clock set back between
    // them): her memory as folded when they were stored is not what a fold in time order
    // makes, so a fold of her answers again would show.
    store().addAt(
        {.Window = "Form4",
         .Name = "はなこ",
         .Problems = {{"3+4", "8", "7", Verdict::Wrong}, {"5+6", "11", "11", Verdict::Right}}},
        Tuesday);
    ASSERT_TRUE(store().flush(Settle));
    store().addAt(
        {.Window = "Form4", .Name = "はなこ", .Problems = {{"5+6", "11", "11", Verdict::Right}}},
        "2026-11-30 09:00:00");
    ASSERT_TRUE(store().flush(Settle));
    const QString hanako = "SELECT * FROM memory WHERE name = 'はなこ' ORDER BY key";
    std::vector<std::string> before;
    {
        RawFile raw(file());
        before = raw.lines(hanako);
    }
    ASSERT_EQ(before.size(), 2u);

    // たろう's ふくしゅう erased: what Monday's sheet said is what he remembers.
    EXPECT_EQ(store().erase({.Who = learning::Filter::Names::One,
                             .Name = "たろう",
                             .Window = std::string(windows::Review)}),
              1);
    RawFile raw(file());
    EXPECT_EQ(raw.lines(hanako), before);
    std::map<std::string, FactMemory> taro = byKey(store().memories("たろう"));
    ASSERT_EQ(taro.size(), 2u);
    FactMemory want78{.Key = "7×8"}, want23{.Key = "2×3"};
    review::remember(want78, Rating::Again, review::dayOf(Monday));
    review::remember(want78, Rating::Hard, review::dayOf(Monday));
    review::remember(want23, Rating::Hard, review::dayOf(Monday));
    expectSame(taro["7×8"], want78);
    expectSame(taro["2×3"], want23);
}

TEST_F(RecordMemory, AnOlderFileGetsTheMemoriesOfTheAnswersItHolds) {
    fill();
    const std::vector<FactMemory> before = store().memories("たろう");
    {
        RawFile raw(file());
        // Back to the layout before: no times, no memories.
        ASSERT_TRUE(raw.exec("DROP TABLE memory"));
        ASSERT_TRUE(raw.exec("ALTER TABLE problems DROP COLUMN ms"));
        ASSERT_TRUE(raw.exec("ALTER TABLE results DROP COLUMN fast_ms"));
        ASSERT_TRUE(raw.exec("PRAGMA user_version = 7"));
    }
    store::Recorder later;
    later.open(folder());
    later.add({.Window = "Form4", .Name = "じろう"});
    ASSERT_TRUE(later.flush(Settle));
    RawFile raw(file());
    EXPECT_EQ(raw.one("PRAGMA user_version"), QString::number(store::sqlite::NewestLayout));
    std::map<std::string, FactMemory> taro = byKey(later.memories("たろう"));
    ASSERT_EQ(taro.size(), 2u);
    // The session's answer lost its time with the column: right, but not known how fast.
    FactMemory want{.Key = "7×8"};
    review::remember(want, Rating::Again, review::dayOf(Monday));
    review::remember(want, Rating::Hard, review::dayOf(Monday));
    review::remember(want, Rating::Hard, review::dayOf(Tuesday));
    expectSame(taro["7×8"], want);
    expectSame(taro["2×3"], byKey(before)["2×3"]);
}

} // namespace

namespace {

// The record's reads count a try as the program does: a blank box of a sheet is none, a timed
// one whose time ran out is.
TEST(RecordTries, TheFilesReadsCountATryAsTheProgramDoes) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "try-rule");
        db.setDatabaseName(":memory:");
        ASSERT_TRUE(db.open());
        for (const learning::Problem& p : trytest::rows()) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QString::fromStdString(
                "SELECT CASE WHEN " + learning::evidence::tryCondition("p.") +
                " THEN 'yes' ELSE 'no' END FROM " + trytest::asTable(p, "INTEGER", "INTEGER"))));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), learning::evidence::isTry(p) ? "yes" : "no")
                << int(p.Mark) << " " << p.Ms;
        }
    }
    QSqlDatabase::removeDatabase("try-rule");
}

} // namespace
