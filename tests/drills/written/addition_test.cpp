// The addition sheet driven as a child does: pick a level, start, type sums, grade.
#include "drills/drill_fixture.h"

#include <QWidget>

using namespace drilltest;
using drills::Form4;
using drills::WrittenSheet;

namespace {

// Each sheet() call opens Form4 again and returns the same object, which the reopening test relies
// on. typeAll fills answer boxes Text1[0] to Text1[14] in order, so texts needs at least 15
// entries.
class Addition : public DrillFixture {
protected:
    Form4& sheet() { return open<Form4>("Form4"); }
    static void typeAll(Form4& w, const std::vector<std::string>& texts) {
        for (int k = 0; k < 15; ++k)
            w.Text1[k].setText(texts[size_t(k)]);
    }
};

// One row per level: the option to click, and the lowest and highest upper number (Label1) and
// lower number (Label2) that level can draw.
struct LevelRange {
    forms::OptionButton WrittenSheet::*Option;
    const char* Name;
    int TopMin, TopMax, BottomMin, BottomMax;
};

// Fifteen lowest draws followed by fifteen highest give every upper number its minimum and every
// lower number its maximum, so the upper numbers are drawn first. The reversed script checks the
// other two ends of each range.
TEST_F(Addition, EachLevelDrawsItsWholeRangeUpperNumbersFirst) {
    const LevelRange levels[] = {
        {&WrittenSheet::Option5, "ﾚﾍﾞﾙ１", 11, 29, 1, 19},
        {&WrittenSheet::Option6, "ﾚﾍﾞﾙ２", 11, 59, 11, 59},
        {&WrittenSheet::Option7, "ﾚﾍﾞﾙ３", 11, 99, 11, 99},
    };
    Form4& w = sheet();
    for (const LevelRange& l : levels) {
        SCOPED_TRACE(l.Name);
        (w.*l.Option).click();
        script(join({times(15, RndMin), times(15, RndMax)}));
        w.Command1.click();
        EXPECT_EQ(captions(w.Label1, 0, 14), repeated(15, std::to_string(l.TopMin)));
        EXPECT_EQ(captions(w.Label2, 0, 14), repeated(15, std::to_string(l.BottomMax)));

        script(join({times(15, RndMax), times(15, RndMin)}));
        w.Command1.click();
        EXPECT_EQ(captions(w.Label1, 0, 14), repeated(15, std::to_string(l.TopMax)));
        EXPECT_EQ(captions(w.Label2, 0, 14), repeated(15, std::to_string(l.BottomMin)));
    }
}

// Problem k is (11 + k) + (19 − k), so every sum is 30. Problem 3, for example, is 14 + 16.
TEST_F(Addition, AFullSheetScores90AndEverySumShowsInRed) {
    Form4& w = sheet();
    std::vector<value::Single> draws;
    for (int k = 0; k < 15; ++k)
        draws.push_back(value::DrawFor(11 + k, 19, 11));
    for (int k = 0; k < 15; ++k)
        draws.push_back(value::DrawFor(19 - k, 19, 1));
    script(draws);
    w.Command1.click();
    EXPECT_EQ(w.Label1[3].caption(), "14");
    EXPECT_EQ(w.Label2[3].caption(), "16");

    // Every sum is 30; the last three boxes hold a wrong one.
    typeAll(w, {"30", "30", "30", "30", "30", "30", "30", "30", "30", "30", "30", "30", "31", "",
                "abc"});
    // Twelve right boxes at 6 points each (90 / 15) give 72. "31", an empty box and "abc" each
    // earn nothing.
    w.Command3.click();
    EXPECT_EQ(w.Label17.caption(), "72  てん ");
    EXPECT_EQ(captions(w.Label14, 0, 14), repeated(15, "30"));
    // Every box's correct sum turns red, whether it was answered right or wrong.
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(w.Label14[k].foreColor(), forms::Red) << k;

    w.Text1[12].setText("30");
    w.Text1[13].setText("30");
    w.Text1[14].setText("30");
    w.Command3.click();
    EXPECT_EQ(w.Score, 90);
    EXPECT_EQ(w.Label17.caption(), "90  てん ");
}

// Each problem is 11 + 14 = 25. Only box 7 is typed; anything read from the front as 25 counts.
// "1e39" lies outside the single range and must be marked wrong.
TEST_F(Addition, AnswerBoxesAreReadFromTheFrontOfTheirText) {
    struct Reading {
        const char* Typed;
        bool Right;
    };
    const Reading readings[] = {
        {"25", true},   {" 25", true},  {"25.0", true},       {"2 5", true},  {"25abc", true},
        {"２５", true}, {"25\n", true}, {"25.0000001", true}, {"abc", false}, {"", false},
        {"24", false},  {"-25", false}, {"1e39", false}, // beyond the single range: wrong, never a
                                                         // crash
    };
    Form4& w = sheet();
    script(join({times(15, value::DrawFor(11, 19, 11)), times(15, value::DrawFor(14, 19, 1))}));
    w.Command1.click(); // every sum is 25
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.Typed);
        w.Text1[7].setText(r.Typed);
        w.Command3.click();
        // The other fourteen boxes stay empty, so the score is box 7's 6 points or nothing.
        EXPECT_EQ(w.Score, r.Right ? 6 : 0);
        EXPECT_EQ(w.Label14[7].caption(), "25");
    }
}

// With no start, every expected sum is 0 and each empty box is read as 0, so all fifteen are right
// and the sheet scores 90.
TEST_F(Addition, GradingBeforeAnyStartMarksEmptyBoxesAgainstZeros) {
    Form4& w = sheet();
    w.Command3.click();
    EXPECT_EQ(w.Label17.caption(), "90  てん ");
    EXPECT_EQ(captions(w.Label14, 0, 14), repeated(15, "0"));
}

// The level is taken when Command1 is clicked, not at grading. Picking Option7 after the start
// still grades 11 + 1 = 12. The next start uses ﾚﾍﾞﾙ３.
TEST_F(Addition, TheLevelIsReadOnlyAtStart) {
    Form4& w = sheet();
    script({RndMin});
    w.Command1.click(); // ﾚﾍﾞﾙ１: 11 + 1 everywhere
    w.Option7.click();
    w.Command3.click();
    EXPECT_EQ(w.Label14[0].caption(), "12");
    EXPECT_EQ(w.Label2[0].caption(), "1");

    w.Command1.click(); // now ﾚﾍﾞﾙ３: 11 + 11
    w.Command3.click();
    EXPECT_EQ(w.Label14[0].caption(), "22");
}

// Every problem is 20 + 5 = 25. Label4 still shows 2 after three more seconds, so the first
// grading stopped the clock. The second grading scores box 0 again: 6 points.
TEST_F(Addition, GradingAgainMarksTheSameProblemsWithTheClockStopped) {
    Form4& w = sheet();
    script(join({times(15, value::DrawFor(20, 19, 11)), times(15, value::DrawFor(5, 19, 1))}));
    w.Command1.click();
    app.advance(2000);
    w.Text1[0].setText("25");
    w.Command3.click();
    app.advance(3000);
    w.Command3.click();
    EXPECT_EQ(w.Score, 6);
    EXPECT_EQ(w.Label14[14].caption(), "25");
    EXPECT_EQ(w.Label4.caption(), "2");
    EXPECT_EQ(w.Text1[0].text(), "25"); // grading leaves the boxes as typed
}

// Command2 closes the sheet. Reopening it blanks the upper numbers, but grading still checks
// against the previous sums of 25, so fifteen typed 25s score 90.
TEST_F(Addition, AReopenedSheetGradesThePreviousOpeningsProblems) {
    Form4& w = sheet();
    script(join({times(15, value::DrawFor(20, 19, 11)), times(15, value::DrawFor(5, 19, 1))}));
    w.Command1.click();
    w.Command2.click();
    sheet();
    EXPECT_EQ(w.Label1[0].caption(), "");
    typeAll(w, repeated(15, "25"));
    w.Command3.click();
    EXPECT_EQ(w.Label17.caption(), "90  てん ");
    EXPECT_EQ(w.Label14[0].caption(), "25");
}

// The title, heading, instruction and the ＋ signs at Label6 indexes 0, 4, 6 and 15 must match
// exactly, including full-width spaces.
TEST_F(Addition, ShowsItsTextsExactly) {
    Form4& w = sheet();
    EXPECT_EQ(w.window()->windowTitle().toStdString(), "Hokta  ２年生 の たし算");
    EXPECT_EQ(w.Label6[5].caption(), "２年生の たし算");
    EXPECT_EQ(w.Label3.caption(), "\u3000した\u3000の\u3000たしざん を しよう                "
                                  "９０てん、まんてんだよ！");
    for (int i : {0, 4, 6, 15})
        EXPECT_EQ(w.Label6[i].caption(), "＋") << i;
}

} // namespace
