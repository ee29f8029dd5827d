// The class board's rules without a server: the trend of a drill's newest sheet, a drill where a
// pupil is stuck (its last three sheets each under 60 %), no right answer for five minutes, and
// the words that say why.
#include "learning/class_board.h"

#include <gtest/gtest.h>

using namespace learning;

namespace {

TEST(ClassBoard, TrendAndStuckFromTheLastSheets) {
    struct Case {
        const char* Name;
        std::vector<SheetScore> NewestFirst;
        int Trend;
        bool Stuck;
    };
    const Case cases[] = {
        {"no sheet", {}, 0, false},
        {"one sheet, low", {{10, 100}}, 0, false},
        {"two sheets, rising", {{80, 100}, {60, 100}}, 1, false},
        {"three under 60 %", {{50, 100}, {59, 100}, {0, 100}}, 1, true},
        {"exactly 60 % is not under", {{60, 100}, {10, 100}, {10, 100}}, 1, false},
        // 53 of 90 is 58.9 %: the rule is a share, not 60 points.
        {"a 90-point sheet under 60 %", {{53, 90}, {53, 90}, {53, 90}}, 0, true},
        {"a 90-point sheet at 60 %", {{54, 90}, {53, 90}, {53, 90}}, 1, false},
        {"the same as the mean before", {{70, 100}, {60, 100}, {80, 100}}, 0, false},
        {"falling", {{40, 100}, {90, 100}, {100, 100}}, -1, false},
        {"a full score of 0 counts as 1", {{0, 0}, {0, 0}, {0, 0}}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(trendOf(c.NewestFirst), c.Trend);
        EXPECT_EQ(stuckOn(c.NewestFirst), c.Stuck);
    }
}

TEST(ClassBoard, NoRightAnswerForFiveMinutesOfPlay) {
    struct Case {
        const char* Name;
        std::vector<RecentSheet> NewestFirst;
        bool Flagged;
    };
    const Case cases[] = {
        {"nothing played", {}, false},
        {"a right answer last", {{true, 600}, {false, 900}}, false},
        {"wrong for four minutes", {{false, 100}, {false, 240}}, false},
        {"wrong for five minutes", {{false, 100}, {false, 300}}, true},
        {"wrong since a right one long ago", {{false, 60}, {false, 320}, {true, 1000}}, true},
        {"the right one ends the count", {{false, 60}, {true, 200}, {false, 1500}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(noRightAnswer(c.NewestFirst), c.Flagged);
    }
}

TEST(ClassBoard, SettledRowsSayWhyInTheRulesWords) {
    Board b;
    b.Rows.push_back({.Account = "pupil01",
                      .Cells = {{.Window = "Form3", .Last = {{20, 100}, {30, 100}, {10, 100}}},
                                {.Window = "Form4", .Last = {{90, 100}, {60, 100}}}},
                      .Recent = {{false, 400, "Form4"}}});
    b.Rows.push_back({.Account = "pupil02", .Cells = {{.Window = "Form4", .Last = {{90, 90}}}}});
    settle(b);
    const BoardRow& stuck = b.Rows[0];
    EXPECT_TRUE(stuck.stuck());
    EXPECT_TRUE(stuck.Cells[0].Stuck);
    EXPECT_EQ(stuck.Cells[1].LatestScore, 90);
    EXPECT_EQ(stuck.Cells[1].Trend, 1);
    const auto title = [](const std::string& w) { return w == "Form3" ? "九九" : "たしざん"; };
    // A reason per drill, each naming its drill, for a teacher to read.
    EXPECT_EQ(stuckReasons(stuck, title),
              (std::vector<StuckReason>{{"Form4", "たしざん：5分間 正解なし"},
                                        {"Form3", "九九：最後の3枚がどれも60%未満"}}));
    EXPECT_EQ(stuckReason(stuck, title),
              "たしざん：5分間 正解なし、九九：最後の3枚がどれも60%未満");
    EXPECT_FALSE(b.Rows[1].stuck());
    EXPECT_EQ(stuckReason(b.Rows[1], title), "");
    EXPECT_EQ(b.Rows[1].Cells[0].LatestFull, 90);
    EXPECT_EQ(trendRuleText(), "前の2枚より ↑良い →同じ ↓悪い");
    EXPECT_EQ(stuckRuleText(), "要注意（！）: 最後の3枚がどれも60%未満、または5分間 正解なし");
}

} // namespace
