// The elevator sheet: two chains of six steps, added up or taken down to 0, each chosen by
// operation and level; marking with 8 points a box, 10 for the last, and the subtraction
// column's last-box rule; a sheet is marked with the operation it was drawn with.
#include "drills/drill_fixture.h"

#include <QWidget>

using namespace drilltest;
using drills::Form6;

namespace {

class Elevator : public DrillFixture {
protected:
    Form6& sheet() { return open<Form6>("Form6"); }
    static void typeColumn(Form6& w, int column, const std::vector<std::string>& texts) {
        for (int s = 0; s < 6; ++s)
            w.Text1[6 * column + s].setText(texts[size_t(s)]);
    }
};

struct StepRange {
    forms::OptionButton Form6::*Operation;
    forms::OptionButton Form6::*Level;
    const char* Name;
    const char* Sign;
    int StepMin, StepMax;
    int Times; // the top number is this many steps: 1 going up, 6 going down
};

TEST_F(Elevator, EachOperationAndLevelDrawsItsWholeRange) {
    const StepRange ranges[] = {
        {&Form6::Option1, &Form6::Option5, "たし算 ﾚﾍﾞﾙ１", "＋", 1, 9, 1},
        {&Form6::Option1, &Form6::Option6, "たし算 ﾚﾍﾞﾙ２", "＋", 11, 19, 1},
        {&Form6::Option1, &Form6::Option7, "たし算 ﾚﾍﾞﾙ３", "＋", 11, 99, 1},
        {&Form6::Option2, &Form6::Option5, "ひき算 ﾚﾍﾞﾙ１", "－", 1, 9, 6},
        {&Form6::Option2, &Form6::Option6, "ひき算 ﾚﾍﾞﾙ２", "－", 11, 19, 6},
        {&Form6::Option2, &Form6::Option7, "ひき算 ﾚﾍﾞﾙ３", "－", 1, 99, 6},
    };
    Form6& w = sheet();
    for (const StepRange& r : ranges) {
        SCOPED_TRACE(r.Name);
        (w.*r.Operation).click();
        (w.*r.Level).click();
        script({RndMin, RndMax}); // the left column is drawn first
        w.Command1.click();
        EXPECT_EQ(w.Label1[0].caption(), std::to_string(r.Times * r.StepMin));
        EXPECT_EQ(captions(w.Label1, 1, 6), repeated(6, std::to_string(r.StepMin)));
        EXPECT_EQ(w.Label1[7].caption(), std::to_string(r.Times * r.StepMax));
        EXPECT_EQ(captions(w.Label1, 8, 13), repeated(6, std::to_string(r.StepMax)));
        EXPECT_EQ(captions(w.Label2, 0, 11), repeated(12, r.Sign));
    }
}

TEST_F(Elevator, AnAdditionChainClimbsBySteps) {
    Form6& w = sheet();
    script({value::DrawFor(7, 9, 1), value::DrawFor(3, 9, 1)});
    w.Command1.click();
    EXPECT_EQ(captions(w.Label1, 0, 6), repeated(7, "7"));

    typeColumn(w, 0, {"14", "21", "28", "35", "42", "49"});
    typeColumn(w, 1, {"6", "9", "12", "15", "18", "20"});
    w.Command3.click();
    EXPECT_EQ(captions(w.Label9, 0, 11),
              (std::vector<std::string>{"14", "21", "28", "35", "42", "49", "6", "9", "12", "15",
                                        "18", "21"}));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(w.Label9[i].foreColor(), forms::Red) << i;
    EXPECT_EQ(w.Label17.caption(), "90  てん "); // the last box is worth 10

    w.Text1[11].setText("21");
    w.Command3.click();
    EXPECT_EQ(w.Label17.caption(), "100  てん ");
}

TEST_F(Elevator, ASubtractionColumnsLastBoxCountsOnlyWithTheBoxAboveIt) {
    struct LastTwo {
        const char* Box4;
        const char* Box5;
        int Score;
    };
    // The left column goes 24, 20, 16, 12, 8, 4, 0; its first four boxes are right (32).
    const LastTwo cases[] = {
        {"4", "0", 50}, {"4", "", 50}, {"", "", 32}, {"5", "0", 32}, {"4", "1", 40},
    };
    Form6& w = sheet();
    w.Option2.click();
    script({value::DrawFor(4, 9, 1), value::DrawFor(9, 9, 1)});
    w.Command1.click();
    EXPECT_EQ(w.Label1[0].caption(), "24");
    EXPECT_EQ(captions(w.Label1, 1, 6), repeated(6, "4"));
    for (const LastTwo& c : cases) {
        SCOPED_TRACE(std::string(c.Box4) + " / " + c.Box5);
        typeColumn(w, 0, {"20", "16", "12", "8", c.Box4, c.Box5});
        w.Command3.click();
        EXPECT_EQ(w.Score, c.Score); // the empty right column earns nothing, not even its 0
    }
    EXPECT_EQ(captions(w.Label9, 0, 5),
              (std::vector<std::string>{"20", "16", "12", "8", "4", "0"}));

    typeColumn(w, 0, {"20", "16", "12", "8", "4", "0"});
    typeColumn(w, 1, {"45", "36", "27", "18", "9", "0"});
    w.Command3.click();
    EXPECT_EQ(w.Label17.caption(), "100  てん ");
}

TEST_F(Elevator, ASheetIsMarkedWithTheOperationItWasDrawnWith) {
    Form6& w = sheet();
    script({value::DrawFor(7, 9, 1), value::DrawFor(3, 9, 1)});
    w.Command1.click();
    typeColumn(w, 0, {"14", "21", "28", "35", "42", "49"});
    typeColumn(w, 1, {"6", "9", "12", "15", "18", "21"});
    w.Option2.click(); // switched after the start
    w.Command3.click();
    EXPECT_EQ(w.Label17.caption(), "100  てん ");
    EXPECT_EQ(w.Label9[5].caption(), "49");

    // A subtraction sheet closed and reopened (たし算 selected again) is still a subtraction.
    script({value::DrawFor(4, 9, 1), value::DrawFor(9, 9, 1)});
    w.Command1.click();
    w.Command2.click();
    sheet();
    ASSERT_TRUE(w.Option1.value());
    w.Command3.click();
    EXPECT_EQ(captions(w.Label9, 0, 5),
              (std::vector<std::string>{"20", "16", "12", "8", "4", "0"}));
}

TEST_F(Elevator, AnswerBoxesAreReadAsDoublesAgainstTheWidenedResult) {
    struct Reading {
        const char* Typed;
        bool Right;
    };
    const Reading readings[] = {
        {"24", true},
        {" 24", true},
        {"24.0", true},
        {"2 4", true},
        {"24abc", true},
        {"２４", true},
        {"24\n", true},
        {"abc", false},
        {"", false},
        {"1e39", false},
        // Within a single's resolution of 24, but compared in double precision here.
        {"24.0000001", false},
    };
    Form6& w = sheet();
    w.Option6.click();
    script({value::DrawFor(12, 9, 11)}); // step 12 in both columns: the first box is 24
    w.Command1.click();
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.Typed);
        w.Text1[0].setText(r.Typed);
        w.Command3.click();
        EXPECT_EQ(w.Score, r.Right ? 8 : 0);
    }
}

TEST_F(Elevator, AStartLeavesTheLastScoreShowingUntilTheNextGrading) {
    Form6& w = sheet();
    w.Command3.click(); // before any start: every box against 0
    EXPECT_EQ(w.Label17.caption(), "100  てん ");
    script({RndMin});
    w.Command1.click();
    EXPECT_EQ(w.Label17.caption(), "100  てん ");
    EXPECT_EQ(w.Label9[0].caption(), "");
    EXPECT_EQ(w.Score, 0);
}

TEST_F(Elevator, ShowsItsTextsExactly) {
    Form6& w = sheet();
    EXPECT_EQ(w.window()->windowTitle().toStdString(), "Hokta  エレベーター  たし算、ひき算");
    EXPECT_EQ(w.Label6[5].caption(), "エレベーターたし算、ひき算");
    EXPECT_EQ(w.Label3.caption(), "上から下に計算を を しよう。");
    EXPECT_EQ(captions(w.Label2, 0, 11), repeated(12, "＋"));
}

} // namespace
