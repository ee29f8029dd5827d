// The record keeps exactly what the child did: a drawn sheet is one result, its first grading
// the child's try of each problem (a later grading, the corrections shown and some written
// into the boxes, adds nothing); a figure drill's set or a clock's series left before its end
// is kept, marked unfinished, and nothing of it goes into the next; a sheet graded with nothing
// typed is a result but no try of any fact.
#include "drills/clock/clock.h"
#include "drills/hundred/sum_grid.h"
#include "drills/multiplication/times_table.h"
#include "store/record_fixture.h"

#include <functional>

using namespace recordtest;
using drilltest::RndMin;
using learning::Verdict;

namespace {

constexpr auto Settle = std::chrono::seconds(5);

class WhatTheChildDid : public RecordFixture {
protected:
    WhatTheChildDid() {
        app.registerForm<drills::Form3>("Form3");
        app.registerForm<drills::Form7>("Form7");
        app.registerForm<drills::Form9>("Form9");
        openRecord();
    }
    // The record as it stands: how many results, their scores, and the first problem's
    // stored answer and tries of its fact.
    struct State {
        long long Results = 0;
        std::string Scores; // "60 100" …
        std::string Typed;  // the first problem of the newest result, as stored
        int Tries = 0;      // of that problem's fact, over every result
        int Missed = 0;
        bool operator==(const State&) const = default;
    };
    State state(const std::string& window, const std::string& key) {
        EXPECT_TRUE(store().flush(Settle));
        State s;
        s.Results = store().count({.Window = window});
        for (const learning::Entry& e : store().all({.Window = window}))
            s.Scores += (s.Scores.empty() ? "" : " ") + std::to_string(e.Of.Score);
        for (const learning::Try& t : store().problems({.Window = window}))
            if (t.Position == 0) s.Typed = t.Of.Typed;
        for (const learning::Fact& f :
             store().facts({.Window = window}, learning::Period::Everything))
            if (f.Key == key) {
                s.Tries = f.Tries;
                s.Missed = f.Missed;
            }
        return s;
    }
};

TEST_F(WhatTheChildDid, ASheetGradedAgainIsStillOneTry) {
    const std::vector<value::Single> lowest(300, RndMin);
    struct Case {
        const char* Name;
        std::string Window, Key;
        std::function<void()> Start, Type, GradeAgainChanged;
        std::function<void()> Grade;
    };
    auto& hundred = open<drills::Form7>("Form7");
    auto& times = open<drills::Form3>("Form3");
    auto& written = open<drills::Form4>("Form4");
    const Case cases[] = {
        // The hundred cells write their corrections into the boxes: graded again, they read
        // right, but the child typed 5 for 1+3.
        {"百ますけいさん", "Form7", "1+3",
         [&] {
             script(lowest);
             hundred.Command1.click();
         },
         [&] {
             hundred.Cell(0, 0).setText("2");
             hundred.Cell(1, 0).setText("5");
         },
         [&] { hundred.Cell(2, 0).setText("6"); }, [&] { hundred.Command3.click(); }},
        // The 九九 sheet shows its corrections beside the boxes: graded twice, one try.
        {"九九", "Form3", "1×0",
         [&] {
             script(lowest);
             times.Command1.click();
         },
         [&] { times.Text1[0].setText("7"); }, [&] { times.Text1[1].setText("1"); },
         [&] { times.Command3.click(); }},
        {"たし算", "Form4", "11+1",
         [&] {
             script(lowest);
             written.Command1.click();
         },
         [&] { written.Text1[0].setText("13"); }, [&] { written.Text1[0].setText("12"); },
         [&] { written.Command3.click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Start();
        c.Type();
        c.Grade();
        const State first = state(c.Window, c.Key);
        EXPECT_EQ(first.Results, 1);
        EXPECT_GE(first.Tries, 1);
        EXPECT_GE(first.Missed, 1);
        EXPECT_NE(first.Typed, "");
        c.Grade(); // again, unchanged
        EXPECT_EQ(state(c.Window, c.Key), first);
        c.GradeAgainChanged();
        c.Grade(); // again, one answer changed
        EXPECT_EQ(state(c.Window, c.Key), first);
        // A new sheet is a new try.
        c.Start();
        c.Type();
        c.Grade();
        const State second = state(c.Window, c.Key);
        EXPECT_EQ(second.Results, 2);
        EXPECT_EQ(second.Tries, 2 * first.Tries);
        EXPECT_EQ(second.Missed, 2 * first.Missed);
    }
    // Of the hundred cells, only what the child typed is stored as typed: two boxes of each
    // sheet, never a correction the program wrote.
    int typed = 0;
    for (const learning::Try& t : store().problems({.Window = "Form7"}))
        typed += t.Of.Typed.empty() ? 0 : 1;
    EXPECT_EQ(typed, 4);
}

TEST_F(WhatTheChildDid, ASetLeftAfterThreeAnswersIsKeptAndTheNextStartsClean) {
    auto& fig = open<drills::Form2>("Form2");
    script(std::vector<value::Single>(300, RndMin)); // 1+1 every time
    fig.Command1.click();
    for (int i = 0; i < 3; ++i) {
        fig.Command2[i == 1 ? 2 : 5].click(); // wrong, right, wrong
        fig.Command4.click();
    }
    fig.Command3.click(); // やめる
    ASSERT_TRUE(store().flush(Settle));
    std::vector<learning::Entry> kept = store().all({.Window = "Form2"});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_FALSE(kept[0].Of.Finished);
    EXPECT_EQ(kept[0].Of.Score, 10);
    EXPECT_EQ(kept[0].Of.Exercise, "add");
    EXPECT_EQ(store().problems({.Window = "Form2"}).size(), 3u);

    // Opened again: the next ten answers are a set of their own.
    open<drills::Form2>("Form2");
    fig.Command1.click();
    for (int i = 0; i < drills::Form2::AnswersPerSet; ++i) {
        fig.Command2[2].click();
        fig.Command4.click();
    }
    ASSERT_TRUE(store().flush(Settle));
    kept = store().all({.Window = "Form2"});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[1].Of.Finished);
    EXPECT_EQ(kept[1].Of.Score, 100);
    EXPECT_EQ(store().problems({.Window = "Form2"}).size(), 13u);

    // The clock: three answers, then おわり. The series is kept, unfinished.
    auto& clock = open<drills::Form9>("Form9");
    clock.Option6.click(); // the short hand
    script(std::vector<value::Single>(300, RndMin));
    clock.Command1.click();
    for (int i = 0; i < 3; ++i) {
        clock.Text1.setText(i == 0 ? "12" : "3");
        clock.Command3.click();
        clock.Command6.click();
    }
    clock.Command2.click(); // おわり
    // Opened again, a new series of one answer, left by the window's close box.
    open<drills::Form9>("Form9");
    clock.Option6.click();
    clock.Command1.click();
    clock.Text1.setText("12");
    clock.Command3.click();
    clock.Unload();
    ASSERT_TRUE(store().flush(Settle));
    kept = store().all({.Window = "Form9"});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_FALSE(kept[0].Of.Finished);
    EXPECT_EQ(kept[0].Of.Score, 10);
    EXPECT_FALSE(kept[1].Of.Finished);
    EXPECT_EQ(store().problems({.Window = "Form9"}).size(), 4u);
}

TEST_F(WhatTheChildDid, ABlankSheetIsAResultButNoTry) {
    auto& written = open<drills::Form4>("Form4");
    script(std::vector<value::Single>(300, RndMin)); // 11+1 in every box
    written.Command1.click();
    written.Command3.click(); // nothing typed
    ASSERT_TRUE(store().flush(Settle));
    EXPECT_EQ(store().count({.Window = "Form4"}), 1);
    EXPECT_EQ(store().problems({.Window = "Form4"}).size(), 15u); // kept as they were
    EXPECT_TRUE(store().facts({}, learning::Period::Everything).empty());
    EXPECT_TRUE(store().tries({}, learning::Period::Everything, {"11+1"}, {}, 10).empty());

    // One typed answer is one try; the boxes left blank beside it are none, and no miss.
    written.Command1.click();
    written.Text1[3].setText("12");
    written.Command3.click();
    EXPECT_EQ(state("Form4", "11+1").Tries, 1);
    EXPECT_EQ(state("Form4", "11+1").Missed, 0);
}

} // namespace
