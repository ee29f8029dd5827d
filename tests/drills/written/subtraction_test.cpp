// The subtraction sheet: its draws per level (the third draws the difference first), its
// marking and its texts; the rest of the sheet is the addition sheet's.
#include "drills/drill_fixture.h"

#include <QWidget>

using namespace drilltest;
using drills::Form5;
using drills::WrittenSheet;

namespace {

// Each sheet() call opens Form5 again and returns the same object.
class Subtraction : public DrillFixture {
protected:
    Form5& sheet() { return open<Form5>("Form5"); }
};

// One row per level, holding the option to click and the upper and lower numbers expected at both
// ends of its draws.
struct LevelRange {
    forms::OptionButton WrittenSheet::*Option;
    const char* Name;
    // Upper and lower numbers when the draws are all lowest first then all highest, and the
    // other way round.
    int TopMin, BottomWithTopMin, TopMax, BottomWithTopMax;
};

// At the lowest upper number the lower number is its maximum, so the difference is 2. For example,
// ﾚﾍﾞﾙ１ gives 21 − 19 and ﾚﾍﾞﾙ２ gives 51 − 49. Grading afterwards shows TopMax − BottomWithTopMax
// in Label14: 38, 88 and 11.
TEST_F(Subtraction, EachLevelDrawsItsWholeRangeAndNeverGoesBelowTwo) {
    const LevelRange levels[] = {
        {&WrittenSheet::Option5, "ﾚﾍﾞﾙ１", 21, 19, 39, 1},
        {&WrittenSheet::Option6, "ﾚﾍﾞﾙ２", 51, 49, 99, 11},
        // The difference is drawn (11 to 99) and the lower number follows: 101 − 99, 159 − 11.
        {&WrittenSheet::Option7, "ﾚﾍﾞﾙ３", 101, 2, 159, 148},
    };
    Form5& w = sheet();
    for (const LevelRange& l : levels) {
        SCOPED_TRACE(l.Name);
        (w.*l.Option).click();
        script(join({times(15, RndMin), times(15, RndMax)}));
        w.Command1.click();
        EXPECT_EQ(captions(w.Label1, 0, 14), repeated(15, std::to_string(l.TopMin)));
        EXPECT_EQ(captions(w.Label2, 0, 14), repeated(15, std::to_string(l.BottomWithTopMin)));

        script(join({times(15, RndMax), times(15, RndMin)}));
        w.Command1.click();
        EXPECT_EQ(captions(w.Label1, 0, 14), repeated(15, std::to_string(l.TopMax)));
        EXPECT_EQ(captions(w.Label2, 0, 14), repeated(15, std::to_string(l.BottomWithTopMax)));
        w.Command3.click();
        EXPECT_EQ(captions(w.Label14, 0, 14),
                  repeated(15, std::to_string(l.TopMax - l.BottomWithTopMax)));
    }
}

// Every upper number is 130, and difference k is 11 + 6k. CorrectAnswer holds the drawn
// difference, not one recomputed from the labels: 11 for box 0 and 95 for box 14, whose lower
// number is 130 − 95 = 35.
TEST_F(Subtraction, TheThirdLevelHoldsEachDrawnDifferenceFromTheStart) {
    Form5& w = sheet();
    w.Option7.click();
    std::vector<value::Single> draws = times(15, value::DrawFor(130, 59, 101));
    for (int k = 0; k < 15; ++k)
        draws.push_back(value::DrawFor(11 + 6 * k, 89, 11));
    script(draws);
    w.Command1.click();
    EXPECT_EQ(w.CorrectAnswer[0], 11.0f);
    EXPECT_EQ(w.CorrectAnswer[14], 95.0f);
    EXPECT_EQ(w.Label2[14].caption(), "35");
}

// Every problem is 30 − 12 = 18, and the full-width "１８" is read as 18. Emptying box 9 removes its
// 6 points (90 → 84), and its correct answer shows in red.
TEST_F(Subtraction, AFullSheetScores90AndAnEmptyBoxIsWrong) {
    Form5& w = sheet();
    script(join({times(15, value::DrawFor(30, 19, 21)), times(15, value::DrawFor(12, 19, 1))}));
    w.Command1.click();
    for (int k = 0; k < 15; ++k)
        w.Text1[k].setText("１８");
    w.Command3.click();
    EXPECT_EQ(w.Label17.caption(), "90  てん ");

    w.Text1[9].setText("");
    w.Command3.click();
    EXPECT_EQ(w.Label17.caption(), "84  てん ");
    EXPECT_EQ(w.Label14[9].caption(), "18");
    EXPECT_EQ(w.Label14[9].foreColor(), forms::Red);
}

// The title, heading, instruction and the － signs at Label6 indexes 0, 4, 6 and 15 must match
// exactly.
TEST_F(Subtraction, ShowsItsTextsExactly) {
    Form5& w = sheet();
    EXPECT_EQ(w.window()->windowTitle().toStdString(), "Hokta  ２年生 の ひき算");
    EXPECT_EQ(w.Label6[5].caption(), "２年生の ひき算");
    EXPECT_EQ(w.Label3.caption(), "\u3000した\u3000の\u3000ひきざん を しよう                "
                                  "９０てん まんてん  だよ！");
    for (int i : {0, 4, 6, 15})
        EXPECT_EQ(w.Label6[i].caption(), "－") << i;
}

} // namespace
